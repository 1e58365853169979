#include <cstdio>

#include "Commands.h"

void Complain(const std::string& message) {
    std::fprintf(stderr, "orvane-cli: %s\n", message.c_str());
}
