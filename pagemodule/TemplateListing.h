#pragma once

#include <string>

// Lists the label products of the installed catalogue, or of `templateFile` when given,
// that contain `word` (--list-templates); the exit status.
int ListLabelProducts(const std::string& word, const std::string& templateFile);
