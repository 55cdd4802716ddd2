/*
 * Supplies defaults for class descriptions: connectivity decides whether an instance is a leaf,
 * and the list of children is empty.
 */
#include <tesk/COSClassInfo.h>

namespace tesk {

COSClassInfo::~COSClassInfo() = default;

bool COSClassInfo::isInstanceLeaf() const
{
    COSConnectivity connectivity = getConnectivity();
    return connectivity == kNoConnectivity || connectivity == kLeafConnectivity;
}

Enumeration<COSInterface*> COSClassInfo::getChildrenOfInstance(COSInterface*) const
{
    return Enumeration<COSInterface*>();
}

} // namespace tesk
