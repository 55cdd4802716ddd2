// COSVisitor: the visitor that member walks of a class call once per member.
#pragma once

#include <tesk/Export.h>

namespace tesk {

/// A walk calls visit once for each member or object it reaches. A visitor
/// that wants to stop early throws an exception of its own, which the code
/// that started the walk catches. Visitors are ordinary stack or heap objects
/// and belong to whoever started the walk.
template <typename T>
class TESK_API COSVisitor {
public:
    virtual ~COSVisitor() = default;
    virtual void visit(T member) = 0;
};

} // namespace tesk
