// a comment
object Form1: TForm1
  Left = -2147483648
  Top = 2147483647
  OldCreateOrder = True
end
