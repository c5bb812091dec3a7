#pragma once

// What the page's elements hold on the C++ side. Only platform/web sees this header.

#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/PixelImage.h"
#include "platform/web/PageColor.h"

#include <string>

struct TWidget {
    TWidget(int AKind, TControl* AOwner);
    ~TWidget();
    TWidget(const TWidget&) = delete;
    TWidget& operator=(const TWidget&) = delete;

    int Kind;
    int Id;
    TControl* Owner;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = false;
    std::string Caption;
    TFont Font;
    // What the window shows: everything its canvas draws lands here first.
    TPixelImage Screen;
    bool Painting = false;

    void PushBounds() const;
};

// The element behind a number, or nullptr once it is gone.
TWidget* WidgetById(int Id);

// Runs an event handler; an error that escapes it goes to the application's default handler.
template <class F> void Guarded(F&& Handler) {
    try {
        Handler();
    } catch (const std::exception& Error) {
        Application().HandleException(Error);
    }
}
