cd C:\100%%
ZEB Q%%1.IN %% A%%%%B %%9 S%%M
copy H%%.TXT+%%
NEXT %1 %%
