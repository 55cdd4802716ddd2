// Start-up routines of the host interface, called from the context's init.
#pragma once

/// Registers the object-array callback table with the array library, once;
/// true from then on.
bool teskRegisterTESKOpaqueInterface();
/// Registers the handle classes, the standard data types and the typed
/// enumerations, and completes the meta-classes.
void teskInitSchemaClasses();
