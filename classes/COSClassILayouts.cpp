// The layout factories of the class object: one per layout, value forms with the suffix V.
#include "classes/COSClassI.h"
#include "classes/COSInterfaceLayouts.h"

namespace tesk {

// Creates the instance layouts for this class by picking a template: single or multiple data
// storage over one of the bases COSInterfaceI, COSInterfaceIL, COSInterfaceITL, COSInterfaceIT or
// COSInterfaceIC, with COSInterfaceIV around it for the names ending in V. Each function passes
// this class to makeInstanceLayout and returns the result as a COSInterfaceI pointer, whatever the
// concrete layout is. The multi-data forms also pass getNumberOfDataClasses(), so that count has
// to be settled before one of them is called.
COSInterfaceI* COSClassI::getInterfaceSingleData()
{
    return makeInstanceLayout<COSInterfaceSingleData<COSInterfaceI>>(this);
}
COSInterfaceI* COSClassI::getInterfaceSingleDataV()
{
    // The wrapper goes outermost, around the storage template. A plain form and its V form must
    // name the same inner layout, or the two would differ in more than the wrapper.
    return makeInstanceLayout<COSInterfaceIV<COSInterfaceSingleData<COSInterfaceI>>>(this);
}
COSInterfaceI* COSClassI::getInterfaceSingleDataIL()
{
    return makeInstanceLayout<COSInterfaceSingleData<COSInterfaceIL>>(this);
}
COSInterfaceI* COSClassI::getInterfaceSingleDataILV()
{
    return makeInstanceLayout<COSInterfaceIV<COSInterfaceSingleData<COSInterfaceIL>>>(this);
}
COSInterfaceI* COSClassI::getInterfaceSingleDataITL()
{
    // This base is paired with single data only; the multi-data factories below cover the other
    // four bases.
    return makeInstanceLayout<COSInterfaceSingleData<COSInterfaceITL>>(this);
}
COSInterfaceI* COSClassI::getInterfaceSingleDataITLV()
{
    return makeInstanceLayout<COSInterfaceIV<COSInterfaceSingleData<COSInterfaceITL>>>(this);
}
COSInterfaceI* COSClassI::getInterfaceSingleDataIT()
{
    return makeInstanceLayout<COSInterfaceSingleData<COSInterfaceIT>>(this);
}
COSInterfaceI* COSClassI::getInterfaceSingleDataITV()
{
    return makeInstanceLayout<COSInterfaceIV<COSInterfaceSingleData<COSInterfaceIT>>>(this);
}
COSInterfaceI* COSClassI::getInterfaceSingleDataIC()
{
    return makeInstanceLayout<COSInterfaceSingleData<COSInterfaceIC>>(this);
}
COSInterfaceI* COSClassI::getInterfaceSingleDataICV()
{
    return makeInstanceLayout<COSInterfaceIV<COSInterfaceSingleData<COSInterfaceIC>>>(this);
}
COSInterfaceI* COSClassI::getInterfaceMultiData()
{
    // The count is read at the moment of the call and goes along as an argument, because the
    // template type fixes the kind of storage but not how many data classes it serves.
    return makeInstanceLayout<COSInterfaceMultiData<COSInterfaceI>>(this, getNumberOfDataClasses());
}
COSInterfaceI* COSClassI::getInterfaceMultiDataV()
{
    return makeInstanceLayout<COSInterfaceIV<COSInterfaceMultiData<COSInterfaceI>>>(
        this, getNumberOfDataClasses());
}
COSInterfaceI* COSClassI::getInterfaceMultiDataIL()
{
    return makeInstanceLayout<COSInterfaceMultiData<COSInterfaceIL>>(this, getNumberOfDataClasses());
}
COSInterfaceI* COSClassI::getInterfaceMultiDataILV()
{
    return makeInstanceLayout<COSInterfaceIV<COSInterfaceMultiData<COSInterfaceIL>>>(
        this, getNumberOfDataClasses());
}
COSInterfaceI* COSClassI::getInterfaceMultiDataIT()
{
    return makeInstanceLayout<COSInterfaceMultiData<COSInterfaceIT>>(this, getNumberOfDataClasses());
}
COSInterfaceI* COSClassI::getInterfaceMultiDataITV()
{
    return makeInstanceLayout<COSInterfaceIV<COSInterfaceMultiData<COSInterfaceIT>>>(
        this, getNumberOfDataClasses());
}
COSInterfaceI* COSClassI::getInterfaceMultiDataIC()
{
    return makeInstanceLayout<COSInterfaceMultiData<COSInterfaceIC>>(this, getNumberOfDataClasses());
}
COSInterfaceI* COSClassI::getInterfaceMultiDataICV()
{
    return makeInstanceLayout<COSInterfaceIV<COSInterfaceMultiData<COSInterfaceIC>>>(
        this, getNumberOfDataClasses());
}

} // namespace tesk
