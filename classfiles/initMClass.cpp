#include "classfiles/initMClass.h"

#include "classfiles/MDefinedClassInfo.h"

namespace tesk {

void initMClass(COSGenericClass* description, COSClass* cls, const COSClient* client)
{
    // Only records of class files are given this initialiser.
    static_cast<MDefinedClassInfo*>(description)->initializeMClass(cls, client);
}

} // namespace tesk
