// The class object system: every public header.
#pragma once

#include <tesk/COSClient.h>
#include <tesk/COSContext.h>
#include <tesk/COSDataType.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSDictionary.h>
#include <tesk/COSInterface.h>
#include <tesk/COSInterfacePtr.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSNameID.h>
#include <tesk/COSString.h>
#include <tesk/COSValue.h>
#include <tesk/COSVisitor.h>
#include <tesk/ClientData.h>
#include <tesk/Enumeration.h>
#include <tesk/Hashtable.h>
#include <tesk/Pool.h>
#include <tesk/TypePair.h>
#include <tesk/ZeroFilledNew.h>
