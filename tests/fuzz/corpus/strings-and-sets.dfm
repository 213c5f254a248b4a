object Form1: TForm1
  Caption = 'It''s'#12354'x'#65
  BorderIcons = [biSystemMenu, biHelp]
  Font.Style = [fsBold]
  Color = 16711680
  Font.Color = clRed
  OnPaint = FormPaint
end
