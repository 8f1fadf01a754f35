#pragma once
#include <string>

namespace pontix::platform {

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Error, Information };
enum class MessageAnswer { Ok, Yes, No };

// Message boxes of the whole program, captioned with the program's title, owned by the main window.
class Messages {
public:
    virtual ~Messages() = default;
    virtual MessageAnswer show(const std::string& text, MessageButtons buttons,
                               MessageIcon icon = MessageIcon::None) = 0;
    // The same under a caption of its own in place of the program's title.
    virtual MessageAnswer showCaptioned(const std::string& text, const std::string& caption,
                                        MessageButtons buttons) {
        (void)caption;
        return show(text, buttons);
    }
};

}  // namespace pontix::platform
