#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WriteHelpers.h"
#include "platform/files/UnnamedFile.h"
#include "tests/support/SystemCalls.h"
#include "tests/support/TempFolder.h"

namespace {

// Writes bytes into a file without a name in `folder` and reads them back; 0 when they
// come back whole and the folder shows no file meanwhile.
int WriteAndReadBack(const TempFolder& folder) {
    const Descriptor file = OpenUnnamed(folder.Path().string());
    const Bytes bytes = Pattern(3000, 5);
    if (!file.Valid() || WriteAll(file.Get(), bytes.data(), bytes.size())) {
        return 1;
    }
    Bytes back(bytes.size());
    if (ReadSomeAt(file.Get(), back.data(), back.size(), 0) != static_cast<ssize_t>(back.size())) {
        return 2;
    }
    return back == bytes && folder.Listing().empty() ? 0 : 3;
}

TEST(UnnamedFile, IsMadeWithoutANameAndLeavesNothing) {
    TempFolder folder;
    const TracedChild traced = TraceChild([&] { return WriteAndReadBack(folder); }, "openat");
    EXPECT_EQ(traced.status, 0);
    EXPECT_EQ(traced.calls.front(), "openat");
    EXPECT_TRUE(folder.Listing().empty());
}

// Where the file system makes no unnamed files (the open with O_TMPFILE refused), a file
// made under a name and unlinked at once stands in for one.
TEST(UnnamedFile, WithoutUnnamedFilesANamedOneIsUnlinkedAtOnce) {
    TempFolder folder;
    const TracedChild traced =
        TraceChild([&] { return WriteAndReadBack(folder); }, "openat,unlink,unlinkat",
                   {"-e", "inject=openat:error=EOPNOTSUPP:when=1"});
    EXPECT_EQ(traced.status, 0);
    ASSERT_GE(traced.calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(traced.calls.begin(), traced.calls.begin() + 2),
              (std::vector<std::string>{"openat", "openat"}));
    EXPECT_TRUE(traced.calls[2] == "unlink" || traced.calls[2] == "unlinkat") << traced.calls[2];
    EXPECT_TRUE(folder.Listing().empty());
}

} // namespace
