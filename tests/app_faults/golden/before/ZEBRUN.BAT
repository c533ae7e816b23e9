@echo off
rem an older batch file, longer than the new one
cd C:\OLD
