/*
 * Hands each call on to the layers in list order, skipping null entries, so a list with gaps is
 * allowed.
 */
#include "game/game_background.h"

#include "game/game_background_piece.h"

namespace vf {

void GameBackground::ScrollBackground(float cameraPosY) {
    for (GameBackgroundPiece* piece : m_BackgroundPiece) {
        if (piece) piece->ScrollBackground(cameraPosY);
    }
}

void GameBackground::SetDifficulty(int difficultyLevel) {
    for (GameBackgroundPiece* piece : m_BackgroundPiece) {
        if (piece) piece->SetDifficulty(difficultyLevel);
    }
}

}  // namespace vf
