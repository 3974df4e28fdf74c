#pragma once
// The program block, in the order of start-up:
//
//   step  what
//   0     (Project1) the end of the program is set to remove the preview's
//         scratch copies (ScratchCopies.h); Qt opens the display, or the
//         program says in one line that it found none and exits with code 1
//         (DisplayStart.h)
//   1     the units initialise: the classes the layouts name (the
//         standard controls, the dialogs, the rounded button) and their
//         interfaces for screen readers; the picture formats of the graphics
//         unit, the JPEG unit, the GIF unit and the further formats; then
//         Unit2 registers "jpg"; Unit1 does nothing
//   2     the application object initialises (the icon MAINICON)
//   3     Form1 is created from its layout and becomes the main window
//   4     Form2 is created from its layout, hidden; its FormCreate runs
//   5     the loop shows the main window and runs until the application
//         terminates (the main window was closed)
//   6     both windows are destroyed (the wizard's FormClose does not run);
//         the exit code is 0
//
// Nothing reads the command line, the environment or a settings file.
void InitializeUnits();
void CreateForms();
int RunProgramBlock();
