// Start-up of saving and loading objects, called from the context's init.
#pragma once

void teskInitQAFFileSubSystem();
