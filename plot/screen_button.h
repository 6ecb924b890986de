// CScreenButton: a small button painted straight into the main window beside
// the plots (there are no child controls). It records its face into a
// metafile of its own in the window's logical space (1400 x 1000), which the
// window's paint replays; it tests mouse points against its rectangle, toggles,
// draws a ring marker, and saves and restores the window area beneath it.
//
// Clients set iType, bOutlined and the colours directly, then Render; every
// later change of state or colour is followed by a new Render. A hidden
// button neither shows, hits nor draws markers, so a display can keep its
// buttons while only some of them apply.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/canvas.h"
#include "platform/types.h"
#include "platform/window.h"

// The two label fonts, made once for the program: a sans-serif face of
// height 16, normal (400) and heavy (900).
const platform::Font& ScreenButtonFont(bool bold);

class CScreenButton {
  public:
    enum Type { PushButton = 1, ToggleButton = 2 };

    // Stores the floor of each edge (logical units, x already stretched by
    // PlotAspectFactor).
    void SetRect(float top, float left, float bottom, float right);
    // Copies at most n characters of text and m of onText, each cut to the
    // capacity less one and ended at its own terminator. A null text leaves
    // that label as it is.
    void SetTexts(const char* text, int n, const char* onText, int m);
    void SetBoldText() { bBoldText = 1; }
    void SetBaselineText() { bBaselineText = 1; }
    void SetRaisedBaselineText() { bRaisedText = 1; }

    // Flips the ON state and records the button again.
    void Toggle();
    // Whether the point (x, y) of the 1000 x 1000 window space (x stretched by
    // PlotAspectFactor) lies on the rectangle, edges included and the bounds in
    // either order. A hit on a toggle button toggles it. A hidden button is
    // never hit.
    bool HitTest(float x, float y);

    // Draws the button onto the canvas in logical units.
    bool DrawFace(platform::Canvas& dc) const;
    // Records the button into a new metafile; false (the previous picture
    // kept) when nothing could be recorded.
    bool Render();
    // Plays the recorded button into the window, the logical 1400 x 1000
    // mapped onto the client area. Nothing while hidden or not yet rendered.
    void Show(platform::Window& window) const;

    // A ring marker of three ellipses of half-size r, r - 1 and r - 2 around
    // the client pixel (x, y) in the ring colour. A marker drawn before is
    // erased first; a radius below 1 only erases. Nothing while hidden.
    void DrawMarker(platform::Window& window, int x, int y, int radius, platform::Rgb ringColor,
                    platform::Rgb pointColor);
    // Paints the ring of half-size r white and the point beneath it again in
    // the point colour the marker was drawn with.
    void EraseMarker(platform::Window& window, int x, int y, int radius) const;

    // Copies the client pixels under the rectangle, widened by 2 pixels left
    // and right, 1 above and 2 below, into hBackground / back (then erasing the
    // marker, whose ring lay over the saved picture's surroundings).
    void SaveBackground(platform::Window& window);
    void RestoreBackground(platform::Window& window);
    // The client pixel rectangle SaveBackground copies, for the given client
    // size (right and bottom exclusive).
    platform::Rect BackgroundPixels(platform::Size client) const;

    int iType = ToggleButton;
    std::uint8_t bOn = 0;
    std::uint8_t bOutlined = 0;  // white face framed twice in crFace, no bevel
    std::uint8_t bBaselineText = 0;
    std::uint8_t bRaisedText = 0;  // baseline alignment raised by 2 units
    std::uint8_t bHidden = 0;
    std::string szText = "ScreenButton";
    std::string szOnText = "ON STATE";
    int nTextCapacity = 1000;
    platform::Rgb crLight = platform::rgb(220, 220, 220);      // top and right bevel
    platform::Rgb crShadow = platform::rgb(100, 100, 100);     // bottom and left bevel
    platform::Rgb crMidShadow = platform::rgb(150, 150, 150);  // inner dark bevel
    platform::Rgb crFace = platform::rgb(200, 200, 200);       // OFF face; outline colour
    platform::Rgb crFaceOn = platform::rgb(230, 230, 230);
    platform::Rgb crText = platform::rgb(0, 0, 150);
    std::uint8_t bBoldText = 0;
    // The recorded button; replaced by each Render.
    std::shared_ptr<const platform::Metafile> hMetafile;
    int iRight = 0, iLeft = 0, iTop = 0, iBottom = 0;
    int iMarkerX = 0, iMarkerY = 0;
    int iMarkerRadius = 0;  // 0: no marker drawn
    platform::Rgb crMarkerPoint = 0;
    std::uint8_t bBackgroundSaved = 0;
    platform::Bitmap hBackground;
    // Where hBackground came from, in client pixels, so that it goes back to
    // the same place even after the window changed size.
    platform::Rect rcBackground;

  private:
    void DrawLabel(platform::Canvas& dc) const;
};
