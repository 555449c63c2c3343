// The one exception of the framework and the demo: a message for the user.
#pragma once

#include <string>

class D3DException {
public:
    // "<operation>\ndescription"; a null message counts as empty.
    explicit D3DException(const char* text) : message(text ? text : "") {}

    // Shows the message in an error box without an owner window.
    void Show() const;

    std::string message;
};
