<resources>
	<resource name="comic_end" type="resource_scene">
		<object name="page" motion="demo.window">
			<geometry name="picture" model="demo.pic_comic_end" sort="20" local="1024 0 0 0 768 0 0 0 1 512 384 0"/>
			<text name="caption" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="demo\story\comic_end" sort="20" local="1 0 0 0 1 0 0 0 1 40 420 -1"/>
		</object>
	</resource>
</resources>
