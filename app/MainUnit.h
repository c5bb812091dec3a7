#pragma once

#include "app/Instructions.h"
#include "core/Series.h"
#include "platform/Forms.h"
#include "platform/Graphics.h"

#include <memory>

// The one window: the playing field, the instructions, the report and the copy button.
class TMain final : public TForm, public TSeries {
public:
    TMain();

    TLabel Label1;
    TLabel StatLabel;
    TButton CopyStats;
    std::unique_ptr<TBitmap> Surface;

    void FormCreate(TObject* Sender);
    void FormPaint(TObject* Sender);

    void EraseTargets() override;
    void DrawTargets() override;
    void PresentSurface() override;

protected:
    void HideControls() override;
    void ShowReport(const Text& Report) override;
    Text ReportText() const override;

private:
    void CentreOnField(TControl& Control);
};

extern TMain* Main;
