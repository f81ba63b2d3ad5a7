#include "engine/ui/Image.h"

// An Image holds only what it shows; the UI system lays it out and the
// renderer draws it.
