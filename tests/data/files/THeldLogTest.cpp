#include "data/files/THeldLog.h"

#include "ScopedLogCapture.h"

#include <gtest/gtest.h>

namespace
{

struct THeldCase
{
    const char* what;
    int ending; // 0 passed on, 1 dropped, 2 left to the end of the scope
    bool inner; // held again inside
    size_t passedOn;
};

} // namespace

// Held messages reach the log target in their order and with their levels once passed on, or
// never when dropped; messages after the end of the holding go straight on.
TEST(THeldLog, PassesOnOrDropsWhatItHeld)
{
    const THeldCase cases[] = {
        {"passed on", 0, false, 3},
        {"dropped", 1, false, 1},
        {"scope ends", 2, false, 3},
        {"inner passed on, outer dropped", 1, true, 1},
        {"inner and outer passed on", 0, true, 3},
    };
    for (const THeldCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedLogCapture log;
        {
            THeldLog held;
            wxLogWarning("first");
            if (c.inner) {
                THeldLog inner;
                wxLogError("second");
                inner.PassOn();
            } else {
                wxLogError("second");
            }
            EXPECT_TRUE(log.Entries().empty());
            if (c.ending == 0)
                held.PassOn();
            else if (c.ending == 1)
                held.Drop();
            if (c.ending != 2)
                wxLogWarning("after");
        }
        if (c.ending == 2)
            wxLogWarning("after");
        ASSERT_EQ(c.passedOn, log.Entries().size());
        if (c.passedOn == 3) {
            EXPECT_EQ("first", log.Entries()[0].text);
            EXPECT_EQ(wxLOG_Warning, log.Entries()[0].level);
            EXPECT_EQ("second", log.Entries()[1].text);
            EXPECT_EQ(wxLOG_Error, log.Entries()[1].level);
        }
        EXPECT_EQ("after", log.Entries().back().text);
    }
}
