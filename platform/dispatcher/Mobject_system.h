// The dispatcher's object system: it answers questions about the classes of values.
#pragma once

#include "dispatcher/DeletionNotifier.h"

// Its class and precedence operations are declared with the object system that implements
// them; until then an object system is a deletion notifier the library can register with.
class Mobject_system : public Brennick::DeletionNotifier {
public:
    ~Mobject_system() override = default;
};
