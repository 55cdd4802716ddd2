// MDestructorMI: the description of the "delete" method of a handle class file.
#pragma once

#include <tesk/COSNameID.h>

#include "classfiles/MMethodInfo.h"

namespace tesk {

/// The destructor of a handle class; keeps the name ID of the class it destroys objects of.
class MDestructorMI : public MMethodInfo {
public:
    MDestructorMI(COSString name, const char* functionName, MDefinedClassInfo* owner, bool isExternal,
        COSNameID classID)
        : MMethodInfo(std::move(name), functionName, owner, isExternal)
        , classID_(std::move(classID))
    {
    }

    const COSNameID& getClassID() const { return classID_; }

private:
    COSNameID classID_;
};

} // namespace tesk
