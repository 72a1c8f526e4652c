#pragma once
// The program's entry and its whole control flow: start-up, the game loop with
// its spin loop and stops, the play-again prompt and the one orderly way out.

namespace palominka {

// The program: start-up, then games until the player leaves. Never returns.
void ProgramMain();

// Sets `score` and `attemptsLeft` for a new game.
void InitScoreAndAttempts();
// True when the player declines another game.
bool AskPlayAgain();
[[noreturn]] void QuitProgram();

inline constexpr const char* kBannerTitle = "Palominka v.3.1";
inline constexpr const char* kBannerYear = "95";
inline constexpr const char* kPlayAgainPrompt = "Chces este raz [../N]";

}  // namespace palominka
