// An accelerator object that counts the class-change notices it hears.
#pragma once

#include <tesk/COSJITInterface.h>

namespace testsupport {

class CountingAccelerator : public tesk::COSJITInterface {
public:
    void classDefinitionsChanged() override { ++notices; }
    int notices = 0;
};

} // namespace testsupport
