@echo off
cd C:\APPS\ZEB
ZEB ZEB.IN ZEB.OUT ZEB.NEW 0 SMITH
if not "HIST.DAT"=="" echo off >> HIST.DAT
copy HIST.DAT+ZEB.OUT
ZEB AFTER
