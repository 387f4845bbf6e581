// DescribedLinks: links told as short texts for the tests' expectations: the name of the object a
// link names, or what it keeps when it names none, and whether it owns the object.
#pragma once

#include "data/model/TLink.h"

#include <string>
#include <vector>

namespace testdb {

// "owning hall", "empty", "ids 7 of table 1", "any", "any with ids 3 of table 1".
inline std::string DescribeLink(const TLink& link)
{
    const std::string owning = link.IsParentLink() ? "owning " : "";
    if (!link.IsAny() && !link.GetObject().IsEmpty())
        return owning + std::string(link.GetObject().GetName().utf8_str());
    const TObjectId& stored = link.GetUnresolvedId();
    const bool keepsIds = stored.fObjectId != -1 || stored.fTableId != -1;
    const std::string ids = "ids " + std::to_string(stored.fObjectId) + " of table " + std::to_string(stored.fTableId);
    if (link.IsAny())
        return owning + (keepsIds ? "any with " + ids : "any");
    return owning + (keepsIds ? ids : "empty");
}

inline std::vector<std::string> DescribeLinks(const TLinkList& links)
{
    std::vector<std::string> described;
    for (const TLink& link : links)
        described.push_back(DescribeLink(link));
    return described;
}

} // namespace testdb
