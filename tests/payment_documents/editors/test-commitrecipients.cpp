/*
 * Pins both sides of each length at which RecipientAccountIncomplete() changes its answer: 4 and
 * 15 to 28 digits are incomplete, while 5, 14 and 29 are not.
 */
#include "payment_documents/editors/commitrecipients.h"

#include <QString>

#include <gtest/gtest.h>

using namespace payment_documents;
using namespace Qt::StringLiterals;

namespace {

TEST(CommitRecipients, AccountChecks)
{
    // Needs at least 29 digits, as left() returns the whole string when asked for more.
    const QString digits = u"3521000123456789012345678901234"_s;
    struct Length {
        int length;
        bool incomplete;
    };
    for (const Length l : {Length{4, true}, Length{5, false}, Length{14, false}, Length{15, true}, Length{28, true},
                           Length{29, false}}) {
        SCOPED_TRACE(l.length);
        EXPECT_EQ(RecipientAccountIncomplete(digits.left(l.length)), l.incomplete);
    }
}

} // namespace
