object ThrowingForm: TThrowingForm
  Left = 249
  Top = 123
  BorderIcons = []
  BorderStyle = bsNone
  Caption = 'ThrowingForm'
  ClientHeight = 245
  ClientWidth = 362
  Color = cl3DLight
  OldCreateOrder = False
  WindowState = wsMaximized
  OnKeyDown = FormKeyDown
  OnMouseDown = FormMouseDown
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 12
end
