#pragma once

#include <stdexcept>

// An image that its encoder (the PNG writer, or the PDF writer) could not make; what() says why.
// Nothing has been written when it is thrown.
class EncodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
