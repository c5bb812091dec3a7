// TControl's life and the accessors that read what a widget keeps itself: its bounds and
// whether it is shown. The Win32 and web layers' widgets keep these in fields of the same
// names; PIVOLETTE_WIDGETS_HEADER names the layer's header that defines TWidget.
#include PIVOLETTE_WIDGETS_HEADER

TControl::TControl(std::unique_ptr<TWidget> AWidget) : FWidget(std::move(AWidget)) {}

TControl::~TControl() = default;

int TControl::Left() const {
    return FWidget->Left;
}
int TControl::Top() const {
    return FWidget->Top;
}
int TControl::Width() const {
    return FWidget->Width;
}
int TControl::Height() const {
    return FWidget->Height;
}
bool TControl::Visible() const {
    return FWidget->Visible;
}
