// What the player sees of the texts in the frame just drawn: every visible text object is
// laid out in as many lines as its words need, stands inside the screen and is not covered
// by an object drawn after it; the pixels of a text can be read back. Session tests draw a
// frame (`gGame->Render()`) and then ask.
#pragma once

#include <string>
#include <vector>

class cGameObject;

// One line for each fault, naming the text and where it lies; empty when all is well.
std::vector<std::string> VisibleTextFaults();

// The visible text objects of the frame, by their path from the scene root.
std::vector<std::string> VisibleTexts();

// How many pixels of the back buffer inside the object's text rectangle have the text's
// colour; 0 for an object that shows no text.
int TextPixelCount(cGameObject* object);
