// initMClass: builds the class object of a class file from its recorded definition.
#pragma once

namespace tesk {

class COSClass;
class COSClient;
class COSGenericClass;

void initMClass(COSGenericClass* description, COSClass* cls, const COSClient* client);

} // namespace tesk
