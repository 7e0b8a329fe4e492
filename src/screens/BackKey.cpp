#include "screens/BackKey.h"

#include <string>

#include "board/SessionAssistant.h"
#include "screens/CPanel.h"
#include "screens/UIAssistant.h"

bool OnBackKey() {
    UIAssistant* ui = UIAssistant::main;
    if (!ui || CPanel::uiAnimation > 0) return true;
    std::string page = ui->CurrentPage.value_or("");
    if (page == "TitleUI" || page == "LevelList" || page == "MainUI")
        ui->StackPage("Quitthegame", true);
    else if (page == "Field" || page == "Tutorial" || page == "BurnLastMoves") {
        // Within a level the key never leads back to the pages before it: it pauses the level,
        // unless a tutorial step runs, which asks the player to stay.
        if (SessionAssistant::main) SessionAssistant::main->ShowPausePopup();
    } else if (page != "Loading" && page != "YouWin" && page != "YouLose")
        ui->ShowPreviousPage();
    return true;
}
