// Enters the interface object types (buttons, slider, rotation, clip rectangle, low
// quality switch, zoomer, ...) in the scene's type map.
#pragma once

class cGameScene;

void RegisterControlTypes(cGameScene* scene);
