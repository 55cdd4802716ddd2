#include "resource/BaseMsgID.h"

namespace resource_core {

std::string BaseMsgID::formatText() const
{
    std::string out;
    for (const char* p = text_; *p; ++p) {
        if (*p == '{' && p[1] >= '0' && p[1] <= '9') {
            const char* q = p + 1;
            std::size_t index = 0;
            while (*q >= '0' && *q <= '9')
                index = index * 10 + static_cast<std::size_t>(*q++ - '0');
            if (*q == '}') {
                if (index < args_.size())
                    out += args_[index].text;
                p = q;
                continue;
            }
        }
        out.push_back(*p);
    }
    return out;
}

} // namespace resource_core
