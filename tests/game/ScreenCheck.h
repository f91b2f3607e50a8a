// What the player sees of the texts in the frame just drawn: every visible text object is
// laid out in as many lines as its words need, stands inside the screen and is not covered
// by an object drawn after it; the pixels of a text can be read back. Session tests draw a
// frame (`gGame->Render()`) and then ask.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class cGameObject;

// A window that stands in place of what lies under it while it is open (the options
// over the main menu, a full-screen page over the panel): it may cover the texts of the
// objects below, named by the start of their path from the scene root.
struct ScreenStandIn {
  const char* below;
  const char* over;
};

// One line for each fault, naming the text and where it lies; empty when all is well.
// Any object drawn after a text, in any window, modal or not, counts as covering it,
// except a stand-in over what it stands in for; one drawn across part of it cuts it, and
// a window on its way in that lets it show through counts too. A text of a window over
// the current location must not run over the location's things without a backing of its
// own between.
std::vector<std::string> VisibleTextFaults(const std::vector<ScreenStandIn>& standIns = {});

// One line for each picture of the frame that stands cut by the screen's edge with its
// middle on or past it (a sprite resting at the origin shows a quarter in the corner);
// pictures wider or taller than half the screen (backdrops, bars) may reach past it.
std::vector<std::string> EdgeCutFaults();

// One line for each shown button of the window (a control the player clicks) that shows
// no word and no picture of its own: no text of its own and no text or picture drawn
// after it over its middle. A plain cell of a sprite sheet tells the player nothing. A
// check box or radio button may instead be named by a text just beside it on its row, and
// a backdrop by the controls standing on it.
std::vector<std::string> UnlabelledControlFaults(const cGameObject* window);

// One line for each thing of the current location the player clicks (a shown picture with
// a pick shape) that a picture of the game panel, drawn after it, covers in part: the
// panel's controls would hide it and take its clicks. Empty when all is well.
std::vector<std::string> CoveredThingFaults();

// One line for each picture of the minigame drawn after its board ("board") that lies
// across the board's edge: it covers part of the frame and part of what is outside.
// Pictures wholly on the board, or wholly off it, are the board's business.
std::vector<std::string> BoardEdgeFaults(cGameObject* minigame);

// One line for each shown picture or text of a speaker's window (a "dialog_window_"
// scene: the portrait, the cloud and its line) that a picture from outside that window,
// drawn after it and shown at all, covers in part: the player would not see who speaks or
// what is said.
std::vector<std::string> CoveredDialogueFaults();

// The lines of a text of the frame as its layout laid them out, blanks at their ends
// dropped; empty for an object that shows no text.
std::vector<std::u16string> LaidOutLines(cGameObject* object);

// The visible text objects of the frame, by their path from the scene root.
std::vector<std::string> VisibleTexts();

// The rectangle (scene units, y up) a text of the frame's draw list takes; false for an
// object that shows no text.
bool TextSceneRect(cGameObject* object, float* x0, float* y0, float* x1, float* y1);

// How many pixels of the back buffer inside the object's text rectangle have the text's
// colour; 0 for an object that shows no text.
int TextPixelCount(cGameObject* object);

// The back buffer's colour (0xRRGGBB) at a point of the scene (screen units, y up); 0
// when it cannot be read.
std::uint32_t ScreenPixel(float x, float y);
// How far two colours (0xRRGGBB) lie apart: the largest difference of a channel.
int ColourDistance(std::uint32_t a, std::uint32_t b);

// The same at many points, the buffer read once.
std::vector<std::uint32_t> ScreenPixels(const std::vector<std::pair<float, float>>& points);

// The contrast ratio (1 to 21, weighed as the web's text guidelines do) between the text's
// colour and the colour most of the other pixels in its rectangle have, what it stands on;
// 0 for an object that shows no text.
double TextContrast(cGameObject* object);

// The share (0 to 1) of the pixels in a band `margin` screen units wide around the text's
// rectangle that have the colour it stands on: below 1 where an edge, a frame or another
// picture comes closer than that; 0 for an object that shows no text.
double TextClearance(cGameObject* object, float margin);
