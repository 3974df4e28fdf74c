#pragma once
// Registers the standard controls with the class registry, so layouts can
// name them: TPanel, TJvStaticText, TLabel, TEdit, TButton, TBitBtn,
// TListBox, TMemo, TImage, TBevel, TNotebook and TPage. The program calls it
// once at start-up, before the first layout is read.
void RegisterStdControls();
