#include "TemplateListing.h"

#include <cstdio>

#include "cli/Commands.h"
#include "output/labels/LabelError.h"
#include "platform/templates/LabelTemplateReader.h"

int ListLabelProducts(const std::string& word, const std::string& templateFile) {
    try {
        const LabelCatalog catalog =
            !templateFile.empty() ? ReadLabelTemplates(templateFile) : ReadLabelTemplates();
        const auto products = catalog.List(word);
        if (products.empty()) {
            Complain("no label product matches \"" + word + "\"");
            return kExitFailure;
        }
        for (const LabelProduct* product : products) {
            std::printf("%s\n", LabelProductSummary(*product).c_str());
        }
        return std::fflush(stdout) == 0 ? kExitSuccess : kExitFailure;
    } catch (const LabelError& error) {
        Complain(error.what());
        return kExitUsage;
    }
}
