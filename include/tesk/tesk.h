// The class object system: every public header.
#pragma once
