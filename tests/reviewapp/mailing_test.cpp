#include "reviewapp/mailing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_review_view.h"

namespace marc::reviewapp {
namespace {

// The recipient list is cut at each ";", the rest losing its blanks at the
// ends; each piece is one call, an empty piece between two ";" included. The
// sender itself drops the blanks and ">" around the address.
TEST(MailResults, OneCallPerRecipient) {
  using Recipients = std::vector<std::string>;
  struct Case {
    const char* list;
    Recipients want;
  };
  const Case kCases[] = {
      {"a@x", {"a@x"}},
      {"a@x; b@y", {"a@x", "b@y"}},
      {"a@x;b@y", {"a@x", "b@y"}},
      {"a@x;", {"a@x"}},
      {"a@x; ", {"a@x"}},
      {"a@x;;b@y", {"a@x", "", "b@y"}},
      {" a@x ; >b@y ", {" a@x ", ">b@y"}},
      {";", {""}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.list);
    ReviewSettings settings;
    settings.Recipients = c.list;
    testing::FakeReviewView view;
    Recipients called;
    const MailSender sender = [&](std::string_view recipient, std::string_view, std::string_view,
                                  std::string_view, std::string_view, std::string_view,
                                  std::string_view, std::string_view, std::string_view,
                                  std::string_view) {
      called.emplace_back(recipient);
      return 0;
    };
    EXPECT_TRUE(MailResults(settings, "a.bna", "Successes.$$$", "", sender, view));
    EXPECT_EQ(called, c.want);
    EXPECT_TRUE(view.messages.empty());
  }
}

}  // namespace
}  // namespace marc::reviewapp
