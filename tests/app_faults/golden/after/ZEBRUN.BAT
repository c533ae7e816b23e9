@echo off
cd C:\ZEB
ZEB ZEB.IN ZEB.OUT 2
