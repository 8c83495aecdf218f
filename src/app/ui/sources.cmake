set(VANTLE_APP_UI_EXTRA_SOURCES
    app/ui/wave_player.cpp
)
