// Loading a saved map. Map files come with the map-file commands; until then a
// standard map named in the settings is left unloaded and the map starts empty.
#include "mapfiles/mapload.h"

namespace vemo {

void loadMap(ProgramState&, int) {}

}  // namespace vemo
