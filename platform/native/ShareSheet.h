#pragma once
// The system's share sheet: a text, a title and files handed to whatever the user picks. Main
// thread only.

#include <string>
#include <vector>

namespace korvan::native {

struct ShareContent {
    std::string Title;
    std::string Text;                // may be empty
    std::vector<std::string> Files;  // paths of files that exist
};

class IShareSheet {
public:
    virtual ~IShareSheet() = default;
    virtual void Share(const ShareContent& content) = 0;
};

}  // namespace korvan::native
