// Every label product of the installed template files either lays all its labels on its
// paper, or is refused before anything is made and marked as such in the listing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "output/labels/LabelCatalog.h"
#include "output/labels/LabelError.h"
#include "output/labels/LabelSheet.h"
#include "platform/templates/LabelTemplateReader.h"

namespace {

using ::testing::HasSubstr;

TEST(InstalledProducts, EachOnItsPaperOrRefused) {
    const LabelCatalog catalog = ReadLabelTemplates();
    std::set<std::string> off;
    for (const LabelProduct& product : catalog.Products()) {
        SCOPED_TRACE(product.Name());
        const std::string why = LabelsOffPaper(product);
        if (why.empty()) {
            EXPECT_NO_THROW(LabelRun(product, 1, 0, 1));
            for (const LabelRect& label : SheetLabels(product)) {
                EXPECT_GE(label.x, -0.05);
                EXPECT_GE(label.y, -0.05);
                EXPECT_LE(label.x + label.width, product.pageWidth + 0.05);
                EXPECT_LE(label.y + label.height, product.pageHeight + 0.05);
            }
            continue;
        }
        off.insert(product.Name());
        try {
            LabelRun(product, 1, 0, 1);
            ADD_FAILURE() << "a product whose labels lie off its paper was taken";
        } catch (const LabelError& error) {
            EXPECT_THAT(error.what(),
                        HasSubstr(product.Name() + " cannot be printed on: its label"));
            EXPECT_THAT(error.what(), HasSubstr("past the"));
        }
        EXPECT_THAT(LabelProductSummary(product), HasSubstr("labels lie off the paper"));
    }
    // The products seen to put labels past the edge of their paper.
    for (const char* name :
         {"Rayfilm 7001", "Hisago OP3010", "Hisago OP3005", "Hisago GB865", "Hisago ELM024"}) {
        EXPECT_EQ(off.count(name), 1u) << name;
    }
}

// No installed product has labels over one another. Some are described overlapping by up
// to a millimetre, and are taken: Hisago OP3015 (hisago-templates.xml) gives labels 24 mm
// high 23 mm apart, Online Labels OL100 (online-templates.xml) 1.33 in high 1.32 in apart.
TEST(InstalledProducts, NoneHasLabelsOverOneAnother) {
    const LabelCatalog catalog = ReadLabelTemplates();
    for (const UnusableLabelProduct& unusable : catalog.Unusable()) {
        EXPECT_THAT(unusable.reason, ::testing::Not(HasSubstr("overlap"))) << unusable.Name();
    }
    for (const char* name : {"Hisago OP3015", "Online Labels OL100"}) {
        EXPECT_NO_THROW(LabelRun(catalog.Find(name), 1, 0, 1)) << name;
    }
}

} // namespace
