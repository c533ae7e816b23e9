cd C:\ZEB
ZEB 0
