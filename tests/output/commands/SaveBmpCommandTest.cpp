// The Save command with a stand-in dialog and real files in a temporary folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>

#include "SaveFakes.h"
#include "output/commands/SaveBmpCommand.h"
#include "platform/files/AtomicFileStore.h"
#include "tests/support/PrintBarColor.h"
#include "tests/support/SystemCalls.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowlessBmp.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

const std::string kTitle = "orvane";

class SaveBmpTest : public ::testing::Test {
protected:
    // Generates the code, checks the colour and saves to the named file of the folder.
    Bytes SaveAs(const std::string& name, const char* code, bool asterisks, BarColor color) {
        panel.Generate(code, asterisks);
        panel.Check(color);
        prompts.AnswerWith(folder / name);
        SaveBmp(panel, prompts, store, kTitle);
        return ReadBytes(folder / name);
    }

    TempFolder folder;
    CallLog log;
    FakePanel panel{log};
    RecordingPrompts prompts{log};
    AtomicFileStore store;
};

TEST_F(SaveBmpTest, TwoAsterisksInBlackGiveThe862ByteFile) {
    const Bytes file = SaveAs("stars.bmp", "", true, BarColor::Black);

    ASSERT_EQ(file.size(), 862u);
    const Bytes headers{0x42, 0x4D, 0x5E, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3E,
                        0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, 0x30, 0x00, 0x00, 0x00,
                        0x64, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
                        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                        0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                        0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00};
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 62), headers);
    EXPECT_EQ(file, WindowlessBmp("", true, BarColor::Black));
    EXPECT_THAT(prompts.messages, IsEmpty());
    EXPECT_THAT(folder.Names(), ElementsAre("stars.bmp"));
}

TEST_F(SaveBmpTest, TwentyCharactersInRedGiveThe6062ByteFile) {
    const char* code = "123456789012345678";
    const Bytes file = SaveAs("red.bmp", code, true, BarColor::Red);

    ASSERT_EQ(file.size(), 6062u);
    EXPECT_THAT(Bytes(file.begin() + 2, file.begin() + 6), ElementsAre(0xAE, 0x17, 0x00, 0x00));
    EXPECT_THAT(Bytes(file.begin() + 18, file.begin() + 22), ElementsAre(0xE0, 0x01, 0x00, 0x00));
    EXPECT_THAT(Bytes(file.begin() + 54, file.begin() + 58), ElementsAre(0x00, 0x00, 0xFF, 0x00));
    EXPECT_EQ(file, WindowlessBmp(code, true, BarColor::Red));
}

// Saving one symbol in two colours: only colour table entry 0 may differ.
struct ColourCase {
    BarColor color;
    Bytes entry; // blue, green, red, reserved
};

void PrintTo(const ColourCase& c, std::ostream* os) { PrintTo(c.color, os); }

class SaveBmpColourTest : public SaveBmpTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(SaveBmpColourTest, DiffersFromBlackOnlyInTheColourBytes) {
    const Bytes black = SaveAs("black.bmp", "90210", false, BarColor::Black);
    const Bytes tinted = SaveAs("tinted.bmp", "90210", false, GetParam().color);

    ASSERT_EQ(black.size(), tinted.size());
    std::vector<std::size_t> differing;
    for (std::size_t i = 0; i < black.size(); ++i) {
        if (black[i] != tinted[i]) {
            differing.push_back(i);
        }
    }
    for (const std::size_t offset : differing) {
        EXPECT_TRUE(offset >= 54 && offset <= 56) << "offset " << offset;
    }
    EXPECT_FALSE(differing.empty());
    EXPECT_EQ(Bytes(tinted.begin() + 54, tinted.begin() + 58), GetParam().entry);
}

// Entries from the bar colour table.
INSTANTIATE_TEST_SUITE_P(Colours, SaveBmpColourTest,
                         ::testing::Values(ColourCase{BarColor::Red, {0, 0, 255, 0}},
                                           ColourCase{BarColor::Green, {0, 165, 0, 0}},
                                           ColourCase{BarColor::Blue, {255, 0, 0, 0}}));

TEST_F(SaveBmpTest, ReplacesALongerFileWhole) {
    WriteBytes(folder / "old.bmp", Bytes(10000, 0x5A));

    const Bytes file = SaveAs("old.bmp", "", true, BarColor::Black);

    EXPECT_EQ(file, WindowlessBmp("", true, BarColor::Black));
    EXPECT_THAT(folder.Names(), ElementsAre("old.bmp"));
}

TEST_F(SaveBmpTest, SavesThroughALinkIntoTheFileItNamesAndKeepsTheLink) {
    std::filesystem::create_directory(folder.Path() / "real");
    WriteBytes(folder / "real/old.bmp", Bytes(10000, 0x5A));
    std::filesystem::create_symlink("real/old.bmp", folder / "link.bmp");

    SaveAs("link.bmp", "42", false, BarColor::Blue);

    EXPECT_EQ(ReadBytes(folder / "real/old.bmp"), WindowlessBmp("42", false, BarColor::Blue));
    EXPECT_EQ(std::filesystem::read_symlink(folder / "link.bmp"), "real/old.bmp");
    EXPECT_THAT(folder.Listing(), ElementsAre("link.bmp", "real", "real/old.bmp"));
}

TEST_F(SaveBmpTest, TheFileIsOnDiskBeforeItTakesItsName) {
    const TracedChild save = TraceChild(
        [&] {
            SaveAs("synced.bmp", "42", false, BarColor::Black);
            return 0;
        },
        "fsync,fdatasync,sync_file_range,linkat,rename");
    EXPECT_EQ(save.status, 0);
    // The file, its name, then the folder that holds the name.
    EXPECT_THAT(save.calls, ElementsAre("fsync", "linkat", "fsync"));
    EXPECT_EQ(ReadBytes(folder / "synced.bmp"), WindowlessBmp("42", false, BarColor::Black));
}

TEST_F(SaveBmpTest, WritesToThePathExactlyAsAnswered) {
    SaveAs("no-extension", "7", false, BarColor::Black);

    EXPECT_THAT(folder.Names(), ElementsAre("no-extension"));
}

TEST_F(SaveBmpTest, RepaintsAndReadsTheColourBeforeCapturingAndWriting) {
    SaveAs("order.bmp", "42", false, BarColor::Green);

    EXPECT_THAT(log, ElementsAre("AskSaveFileName", "Repaint", "ReadBarColor", "PanelSurface"));
}

TEST_F(SaveBmpTest, CancelDoesNothingAtAll) {
    panel.Generate("42", false);
    prompts.AnswerWith(std::nullopt);

    SaveBmp(panel, prompts, store, kTitle);

    EXPECT_THAT(log, ElementsAre("AskSaveFileName"));
    EXPECT_THAT(prompts.messages, IsEmpty());
    EXPECT_THAT(folder.Names(), IsEmpty());
}

TEST_F(SaveBmpTest, EmptySymbolIsRefusedBeforeAnyFileDialog) {
    panel.Generate("", false); // what Generate gives with no code and no asterisks
    prompts.AnswerWith(folder / "never.bmp");

    SaveBmp(panel, prompts, store, kTitle);

    EXPECT_THAT(log, ElementsAre("ShowMessage"));
    EXPECT_THAT(prompts.messages,
                ElementsAre(Message{"No data to save!", "Save Cancelled", MessageIcon::Warning}));
    EXPECT_THAT(folder.Names(), IsEmpty());
}

TEST_F(SaveBmpTest, BitsThatCannotBeHadTouchNoFile) {
    WriteBytes(folder / "kept.bmp", Bytes{1, 2, 3});
    panel.Generate("42", false);
    panel.ReportLength(kMaxSymbolLength + 1); // no buffer is made for it
    prompts.AnswerWith(folder / "kept.bmp");

    SaveBmp(panel, prompts, store, kTitle);

    EXPECT_THAT(prompts.messages, ElementsAre(Message{"Insufficient Memory!", "Save Cancelled",
                                                      MessageIcon::Warning}));
    EXPECT_THAT(log, ElementsAre("AskSaveFileName", "Repaint", "ReadBarColor", "ShowMessage"));
    EXPECT_THAT(folder.Names(), ElementsAre("kept.bmp"));
    EXPECT_THAT(ReadBytes(folder / "kept.bmp"), ElementsAreArray({1, 2, 3}));
}

} // namespace
