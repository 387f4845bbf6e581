// Tests of links and link lists as values: a link copied, moved or assigned, and the links of a
// list that an erase moves, arrive whole wherever they land, whatever the place held before.
#include "data/model/TLink.h"

#include "data/model/DescribedLinks.h"
#include "data/model/TestDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace testdb;

namespace {

// The links a test puts in lists, one letter each.
//   e  an empty link
//   g  the game object's link as a read leaves it (object 1 of no table, never resolved)
//   u  a link the read left unresolved (object 7 of table 1, which the database does not hold)
//   t  a link that names table 1 but no object
//   a  a link to any object
//   r  a link to the room "hall"
//   o  an owning link to the room "cellar"
class TLinks
{
public:
    TLinks() : fHall(fDb.NewRoom("hall")), fCellar(fDb.NewRoom("cellar")) {}

    TLink Make(char kind) const
    {
        switch (kind) {
        case 'g': return TLink(TObjectId(1, -1, -1, -1), kRoomItems, false);
        case 'u': return TLink(TObjectId(7, -1, kItems, -1), kRoomItems, false);
        case 't': return TLink(TObjectId(-1, -1, kItems, -1), kRoomItems, false);
        case 'a': return TLink::AnyObject();
        case 'r': return TLink(fHall, kRoomItems, false);
        case 'o': return TLink(fCellar, kRoomItems, true);
        default: return TLink();
        }
    }

    TLinkList MakeList(const std::string& kinds) const
    {
        TLinkList links;
        for (char kind : kinds)
            links.push_back(Make(kind));
        return links;
    }

    std::vector<std::string> Expected(const std::string& kinds) const
    {
        return DescribeLinks(MakeList(kinds));
    }

private:
    TTestDatabase fDb;
    TBrelloquinObject fHall, fCellar;
};

const char kLinkKinds[] = "eguttaro";

// Lists where an empty link stands before and after links of stored ids, near either end.
const char* const kLists[] = {
    "egereoo", // the game object's link second, as in a game's interface list
    "roreoge", // the same turned round
    "euetea",  // unresolved ids and a table without object between empty links
    "eg",
    "ge",
    "ue",
    "eu",
};

TEST(Link, CopiedMovedOrAssignedLinkArrivesWhole)
{
    const TLinks links;
    for (char from : std::string(kLinkKinds)) {
        for (char into : std::string(kLinkKinds)) {
            SCOPED_TRACE(std::string("from ") + from + " into " + into);
            const TLink source = links.Make(from);
            const std::string expected = DescribeLink(source);

            TLink copied = links.Make(into);
            copied = source;
            EXPECT_EQ(expected, DescribeLink(copied)) << "copy-assigned";

            TLink moved = links.Make(into);
            moved = links.Make(from);
            EXPECT_EQ(expected, DescribeLink(moved)) << "move-assigned";

            TLink taken = links.Make(from);
            const TLink constructed(std::move(taken));
            EXPECT_EQ(expected, DescribeLink(constructed)) << "move-constructed";
            EXPECT_EQ(expected, DescribeLink(TLink(source))) << "copy-constructed";
        }
    }
}

// Every link erased in turn, from either side of the middle; then the second link again and
// again, so that the spent entries at the front pile up and go.
TEST(LinkList, ErasingALinkLeavesTheOthersAsTheyWere)
{
    const TLinks links;
    for (const std::string kinds : kLists) {
        for (size_t erased = 0; erased < kinds.size(); ++erased) {
            SCOPED_TRACE(kinds + " less entry " + std::to_string(erased));
            TLinkList list = links.MakeList(kinds);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(erased));
            EXPECT_EQ(links.Expected(std::string(kinds).erase(erased, 1)), DescribeLinks(list));
            if (erased + 2 <= kinds.size()) {
                TLinkList range = links.MakeList(kinds);
                const auto first = range.begin() + static_cast<std::ptrdiff_t>(erased);
                range.erase(first, first + 2);
                EXPECT_EQ(links.Expected(std::string(kinds).erase(erased, 2)), DescribeLinks(range))
                    << "two erased";
            }
        }
        std::string left = kinds;
        TLinkList list = links.MakeList(kinds);
        while (list.size() > 1) {
            list.erase(list.begin() + 1);
            left.erase(1, 1);
            SCOPED_TRACE(kinds + " down to " + left);
            EXPECT_EQ(links.Expected(left), DescribeLinks(list));
        }
    }
}

// Lists copied and moved over other lists (some with spent entries at the front) hold the
// source's links and nothing of what the destination held.
TEST(LinkList, CopiedMovedOrAssignedListHoldsTheSourcesLinks)
{
    const TLinks links;
    const std::string kinds[] = {"egeue", "gugtg", "eeeee", "roaeg", ""};
    for (const std::string& from : kinds) {
        for (const std::string& into : kinds) {
            SCOPED_TRACE("from " + from + " into " + into);
            const TLinkList source = links.MakeList(from);
            const auto expected = links.Expected(from);
            // A destination whose first entry was erased: its links start after a spent entry.
            auto destination = [&] {
                TLinkList list = links.MakeList("r" + into);
                list.erase(list.begin());
                return list;
            };

            TLinkList copied = destination();
            copied = source;
            EXPECT_EQ(expected, DescribeLinks(copied)) << "copy-assigned";

            TLinkList moved = destination();
            moved = links.MakeList(from);
            EXPECT_EQ(expected, DescribeLinks(moved)) << "move-assigned";

            TLinkList erasedSource = links.MakeList("r" + from);
            erasedSource.erase(erasedSource.begin());
            TLinkList fromSpent = destination();
            fromSpent = erasedSource;
            EXPECT_EQ(expected, DescribeLinks(fromSpent)) << "copied from a list with a spent entry";
            const TLinkList constructed(std::move(erasedSource));
            EXPECT_EQ(expected, DescribeLinks(constructed)) << "move-constructed";
            EXPECT_EQ(expected, DescribeLinks(TLinkList(source))) << "copy-constructed";

            // Entries put in before the destination's links move those along in place.
            TLinkList inserted = destination();
            inserted.reserve(from.size() + into.size());
            inserted.insert(inserted.begin(), source.begin(), source.end());
            EXPECT_EQ(links.Expected(from + into), DescribeLinks(inserted)) << "inserted before";
        }
    }
}

} // namespace
