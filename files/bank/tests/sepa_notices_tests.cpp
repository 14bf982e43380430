// The SEPA writers' boxes as the bank window shows them.

#include "files/bank/sepa_notices.h"
#include "files/common/message_notices.h"
#include "shell/messages/message_service.h"

#include <gtest/gtest.h>

namespace {

using Kind = bank::SepaNotice::Kind;

// Sends one notice of each kind through NoticesThrough and checks the box that reaches the message
// service. Both Warning and ApplicationError get the warning icon and Success gets none; each box
// has only an OK button and the notice's title and text unchanged.
TEST(SepaWriter, BoxesGoThroughTheMessageService)
{
    const struct {
        Kind kind;
        shell::MessageIcon icon;
    } cases[] = {
        {Kind::Warning, shell::MessageIcon::Warning},
        {Kind::ApplicationError, shell::MessageIcon::Warning},
        {Kind::Success, shell::MessageIcon::None},
    };
    shell::MessageService messages;
    shell::RecordingAnswerer answerer(messages);
    filetools::MessageNotices notices(messages);
    // The notify callable passes each notice to MessageNotices, whose boxes the recording answerer
    // captures.
    const bank::SepaNotify notify = bank::NoticesThrough(notices);
    for (const auto &c : cases)
        notify({c.kind, QStringLiteral("τίτλος"), QStringLiteral("κείμενο"), {}, {}});
    ASSERT_EQ(answerer.messages().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(answerer.messages()[i].icon, cases[i].icon);
        EXPECT_EQ(answerer.messages()[i].buttons, shell::MessageButtons::Ok);
        EXPECT_EQ(answerer.messages()[i].title, QStringLiteral("τίτλος"));
        EXPECT_EQ(answerer.messages()[i].text, QStringLiteral("κείμενο"));
    }
}

} // namespace
