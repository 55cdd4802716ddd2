// InitPropertyVisitor: the base of the visitors that give properties their first values.
#pragma once

#include <tesk/COSVisitor.h>

namespace tesk {

class COSInterface;
class COSPropInfo;

/// Hands each visited property meta object whose property allows
/// initialisation and has the right kind (isAttrRight) to init. A message
/// error raised by init becomes IllegalInitialValueMsgException naming the
/// property, its defining class and the error's text.
class InitPropertyVisitor : public COSVisitor<COSInterface*> {
public:
    void visit(COSInterface* member) override;
    virtual bool isAttrRight(COSPropInfo* property) const = 0;
    virtual void init(COSInterface* member) = 0;
};

} // namespace tesk
